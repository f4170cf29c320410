-- Rows that come with the data file, by the version that added them.
-- A fresh file gets every section in order; the upgrader writes the same
-- rows and seeds when it brings a file to that version.

-- since 2.10
insert into parametros (nome, endereco, bairro, cidade, estado, cep, fone, fax, website, email, cartas, senha, senhacomissoes, impostos, tipoenvelope, tipopapel, largura, altura, rodape, logo, escala, arqlogo, bandeja) values ('', '', '', '', '', '', '', '', '', '', 1, '', '', 0, '1', '2', 0, 0, '1', '2', 5, '', '1');
insert into produtores (codigo, nome, corretora) values (1, '', '1');
insert into ramos (codigo, ramo) values (1, 'Auto');
insert into ramos (codigo, ramo) values (2, 'Residência');
insert into ramos (codigo, ramo) values (3, 'Empresa');
insert into ramos (codigo, ramo) values (4, 'Outros');
insert into ramos (codigo, ramo) values (5, 'Condomínio');
insert into ramos (codigo, ramo) values (6, 'Saúde');
insert into ramos (codigo, ramo) values (7, 'Vida');
insert into ramos (codigo, ramo) values (8, 'Previdência');
insert into sinistro (codigo, descr) values (0, 'Sem sinistro nesta vigência');
insert into sinistro (codigo, descr) values (1, 'Houve sinistro nesta vigência');
insert into motivos (motivo, ramo) values ('Lançamento normal', 1);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 1);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 1);
insert into motivos (motivo, ramo) values ('Lançamento normal', 2);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 2);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 2);
insert into motivos (motivo, ramo) values ('Lançamento normal', 3);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 3);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 3);
insert into motivos (motivo, ramo) values ('Lançamento normal', 4);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 4);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 4);
insert into motivos (motivo, ramo) values ('Lançamento normal', 5);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 5);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 5);
insert into motivos (motivo, ramo) values ('Lançamento normal', 6);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 6);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 6);
insert into motivos (motivo, ramo) values ('Lançamento normal', 7);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 7);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 7);
insert into motivos (motivo, ramo) values ('Lançamento normal', 8);
insert into motivos (motivo, ramo) values ('Lançamento de renovação', 8);
insert into motivos (motivo, ramo) values ('Lançamento de endosso', 8);
-- The single letters row. Its codigo (1) is the value that parametros.cartas and the
-- default of clientes.cartas must hold, or the letters find no model texts.
insert into cartas (codigo, aniversario, final_aniversario, margem_aniversario, renovacao, final_renovacao, margem_renovacao) values (1, 'Neste dia tão especial, queremos cumprimentá-lo pelo seu aniversário e desejar-lhe muita saúde, paz e felicidade, extensivas a toda a sua família. Agradecemos a confiança depositada em nossos serviços e permanecemos à sua inteira disposição.', 'Atenciosamente,', '1', 'Informamos que o seguro acima descrito está próximo do final de sua vigência. Para que você não fique sem proteção, entre em contato conosco o quanto antes para providenciarmos a renovação do seu seguro.', 'Atenciosamente,', '1');

-- since 2.11
update parametros set backup = '', dlvertical = 1, mlvertical = 0, dlhorizontal = 1, mlhorizontal = 0, devertical = 1, mevertical = 0, dehorizontal = 1, mehorizontal = 0, drvertical = 1, mrvertical = 0, drhorizontal = 1, mrhorizontal = 0;
update seguros set appmorte = 0, appinv = 0, appdmh = 0, dmorais = 0, nomecobertura = '', iscobertura = '', franquiacobertura = '', licenciamento = '1', renavam = '';
update cartas set licencia='Informamos que seu veículo acima descrito está em período de licenciamento.',final_licencia='Atenciosamente,',margem_licencia='1',texto_cnh='Informamos, conforme data acima, que o do exame médico de sua Carteira Nacional de Habilitação - CNH, deve ser renovado.',final_cnh='Atenciosamente,',margem_cnh='1',texto_recibo='',valor_recibo='',produtor_recibo='',cidade_recibo='',cpf_recibo='';
update comissoes set parcela = 0;
update produtores set nomecompleto = nome, cpf = '', cnpj = '', pessoa = 'F';
insert into coberturas (ramo, descricao) values ('2', 'INCÊNDIO');
insert into coberturas (ramo, descricao) values ('2', 'DANOS ELÉTRICOS');
insert into coberturas (ramo, descricao) values ('2', 'IMPACTO DE VEÍCULOS');
insert into coberturas (ramo, descricao) values ('2', 'VENDAVAL');
insert into coberturas (ramo, descricao) values ('2', 'SUBTRAÇÃO DE BENS');
insert into coberturas (ramo, descricao) values ('2', 'QUEBRA DE VIDROS');
insert into coberturas (ramo, descricao) values ('2', 'RC FAMILIAR');
insert into coberturas (ramo, descricao) values ('2', 'ESCRITÓRIOS EM RESIDÊNCIA');
insert into coberturas (ramo, descricao) values ('3', 'INCÊNDIO');
insert into coberturas (ramo, descricao) values ('3', 'DANOS ELÉTRICOS');
insert into coberturas (ramo, descricao) values ('3', 'VENDAVAL');
insert into coberturas (ramo, descricao) values ('3', 'IMPACTO DE VEÍCULOS');
insert into coberturas (ramo, descricao) values ('3', 'DESPESAS FIXAS');
insert into coberturas (ramo, descricao) values ('3', 'PERDA DE ALUGUEL');
insert into coberturas (ramo, descricao) values ('3', 'PAGAMENTO DE ALUGUEL');
insert into coberturas (ramo, descricao) values ('3', 'TUMULTOS');
insert into coberturas (ramo, descricao) values ('3', 'SUBTRAÇÃO DE BENS');
insert into coberturas (ramo, descricao) values ('3', 'RESPONSABILIDADE CIVIL');
insert into coberturas (ramo, descricao) values ('3', 'QUEBRA DE VIDROS');
insert into coberturas (ramo, descricao) values ('3', 'SUBTRAÇÃO DE VALORES');
insert into coberturas (ramo, descricao) values ('3', 'ANÚNCIOS LUMINOSOS');
insert into coberturas (ramo, descricao) values ('3', 'SPRINKLERS');
insert into coberturas (ramo, descricao) values ('5', 'INCÊNDIO');
insert into coberturas (ramo, descricao) values ('5', 'VENDAVAL');
insert into coberturas (ramo, descricao) values ('5', 'IMPACTO DE VEÍCULOS');
insert into coberturas (ramo, descricao) values ('5', 'DANOS ELÉTRICOS');
insert into coberturas (ramo, descricao) values ('5', 'RC CONDOMÍNIO');
insert into coberturas (ramo, descricao) values ('5', 'RC SÍNDICO');
insert into coberturas (ramo, descricao) values ('5', 'RC GUARDA DE VEÍCULOS');
insert into coberturas (ramo, descricao) values ('5', 'QUEBRA DE VIDROS');
insert into coberturas (ramo, descricao) values ('5', 'ANÚNCIOS LUMINOSOS');
insert into coberturas (ramo, descricao) values ('5', 'SUBTRAÇÃO DE BENS');
insert into coberturas (ramo, descricao) values ('5', 'VIDA ACID PESSOAL FUNCIONÁRIOS');
insert into coberturas (ramo, descricao) values ('5', 'CONTEÚDO APTO RESIDENCIAL');
insert into coberturas (ramo, descricao) values ('5', 'ALAGAMENTO');
insert into coberturas (ramo, descricao) values ('5', 'DESMORONAMENTO');
insert into coberturas (ramo, descricao) values ('5', 'CHUVEIROS AUTOMÁTICOS');
insert into coberturas (ramo, descricao) values ('5', 'TUMULTO, GREVE E LOCK-OUT');
insert into coberturas (ramo, descricao) values ('5', 'SUBTRAÇÃO DE VALORES');
insert into coberturas (ramo, descricao) values ('5', 'PORTÕES AUTOMÁTICOS');
insert into coberturas (ramo, descricao) values ('7', 'MORTE NATURAL');
insert into coberturas (ramo, descricao) values ('7', 'MORTE ACIDENTAL');
insert into coberturas (ramo, descricao) values ('7', 'INVALIDEZ POR ACIDENTE');
insert into coberturas (ramo, descricao) values ('7', 'INVALIDEZ POR DOENÇA');
insert into coberturas (ramo, descricao) values ('7', 'DIÁRIA SEGURO PROFISSIONAL');
insert into coberturas (ramo, descricao) values ('7', 'ASSISTÊNCIA FUNERAL');
insert into coberturas (ramo, descricao) values ('7', 'ACIDENTES PESSOAIS');
insert into coberturas (ramo, descricao) values ('7', 'DESPESAS MÉDICO-HOSPITALARES');
insert into coberturas (ramo, descricao) values ('8', 'PECÚLIO');
insert into coberturas (ramo, descricao) values ('8', 'PENSÃO A MENORES');
insert into coberturas (ramo, descricao) values ('8', 'PENSÃO AO CONJUGUÊ/COMPANHEIRO');
insert into coberturas (ramo, descricao) values ('8', 'PENSÃO PRAZO CERTO');
insert into coberturas (ramo, descricao) values ('8', 'RENDA POR INVALIDEZ');
insert into coberturas (ramo, descricao) values ('8', 'INVALIDEZ POR PRAZO CERTO');
insert into licencia (final, veiculo, caminhao) values (0, 12, 12);
insert into licencia (final, veiculo, caminhao) values (1, 4, 9);
insert into licencia (final, veiculo, caminhao) values (2, 5, 9);
insert into licencia (final, veiculo, caminhao) values (3, 6, 10);
insert into licencia (final, veiculo, caminhao) values (4, 7, 10);
insert into licencia (final, veiculo, caminhao) values (5, 8, 10);
insert into licencia (final, veiculo, caminhao) values (6, 8, 11);
insert into licencia (final, veiculo, caminhao) values (7, 9, 11);
insert into licencia (final, veiculo, caminhao) values (8, 10, 11);
insert into licencia (final, veiculo, caminhao) values (9, 11, 12);
update parametros set versao = '2.11';

-- since 2.12
update parametros set otipoenvelope = '1', otipopapel = '2', orodape = '1', olargura = 0, oaltura = 0, ologo = '2', oescala = 5, oarqlogo = '', obandeja = '1', odlvertical = 1, omlvertical = 0, odlhorizontal = 1, omlhorizontal = 0, odevertical = 1, omevertical = 0, odehorizontal = 1, omehorizontal = 0, odrvertical = 1, omrvertical = 0, odrhorizontal = 1, omrhorizontal = 0;
update parametros set versao = '2.12';

-- since 2.13
update parametros set senhalanca = '', senhaproducao = '', habilitaproducao = 'S', impdetecta1 = 'N', impdetecta2 = 'N';
update seguros set kitgas = 0, vidros = 0, retrovisores = 0, lanternas = 0, valorkitgas = 0;
insert into natureza (nome, ramo) values ('ABALROAMENTO', 1);
insert into natureza (nome, ramo) values ('ATOS DANOSOS', 1);
insert into natureza (nome, ramo) values ('CAPOTAGEM', 1);
insert into natureza (nome, ramo) values ('CHOQUE', 1);
insert into natureza (nome, ramo) values ('COLISÃO', 1);
insert into natureza (nome, ramo) values ('VIDROS', 1);
insert into natureza (nome, ramo) values ('VIDROS/RETROVISORES', 1);
insert into natureza (nome, ramo) values ('VIDR.RETR.LAN.FAROIS', 1);
insert into natureza (nome, ramo) values ('ENCHENTE/INUNDAÇÃO', 1);
insert into natureza (nome, ramo) values ('FURTO LOCALIZADO', 1);
insert into natureza (nome, ramo) values ('FURTO TOTAL', 1);
insert into natureza (nome, ramo) values ('INCÊNDIO', 1);
insert into natureza (nome, ramo) values ('ROUBO', 1);
insert into natureza (nome, ramo) values ('ROUBO DE ACESSÓRIOS', 1);
insert into natureza (nome, ramo) values ('ROUBO LOCALIZADO', 1);
insert into natureza (nome, ramo) values ('OUTROS', 1);
insert into natureza (nome, ramo) values ('INCÊNDIO', 2);
insert into natureza (nome, ramo) values ('QUEDA RAIO NO LOCAL', 2);
insert into natureza (nome, ramo) values ('EXPLOSÃO', 2);
insert into natureza (nome, ramo) values ('FUMAÇA', 2);
insert into natureza (nome, ramo) values ('QUEDA RAIO FORA LOC.', 2);
insert into natureza (nome, ramo) values ('DANOS ELÉTRICOS', 2);
insert into natureza (nome, ramo) values ('RESPONSAB. CIVIL', 2);
insert into natureza (nome, ramo) values ('ROUBO DE BENS', 2);
insert into natureza (nome, ramo) values ('FURTO QUALIFICADO', 2);
insert into natureza (nome, ramo) values ('ROUBO DE VALORES', 2);
insert into natureza (nome, ramo) values ('ARROMBAMENTO', 2);
insert into natureza (nome, ramo) values ('VENDAVAL', 2);
insert into natureza (nome, ramo) values ('TUMULTO', 2);
insert into natureza (nome, ramo) values ('QUEBRA DE VIDROS', 2);
insert into natureza (nome, ramo) values ('DERRAM. SPRINKLER', 2);
insert into natureza (nome, ramo) values ('ANUNCIOS LUMINOSOS', 2);
insert into natureza (nome, ramo) values ('MORTE NATURAL', 3);
insert into natureza (nome, ramo) values ('MORTE ACIDENTAL', 3);
insert into natureza (nome, ramo) values ('INV. ACIDENTE TOTAL', 3);
insert into natureza (nome, ramo) values ('INV. DOENÇA TOTAL', 3);
insert into natureza (nome, ramo) values ('INV. ACIDENTE PARC.', 3);
insert into natureza (nome, ramo) values ('INV. DOENÇA PARCIAL', 3);
insert into formapagto (descricao) values ('CHEQUE PRÉ-DATADO');
insert into formapagto (descricao) values ('DÉBITO EM CONTA');
insert into formapagto (descricao) values ('CARNÊ');
update parametros set versao = '2.13';

-- since 2.14
update produtores set porcomissao = 0, tipocomissao = 1;
update parametros set versao = '2.14';

-- since 2.15
update parametros set versao = '2.15';

-- since 2.16
update parametros set versao = '2.16';
